#pragma once

class QTranslator;

// Loads Qt's own Japanese texts (message-box buttons, file dialogs) into `translator` and
// installs it, whatever the locale: every text of the program is Japanese. False when the
// catalogue is not installed on this system.
bool InstallQtCatalogue(QTranslator& translator);
