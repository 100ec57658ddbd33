#include "Document.h"

namespace fw {

bool Document::OnNewDocument() {
    DeleteContents();
    m_pathName.clear();
    SetModifiedFlag(false);
    return true;
}

}  // namespace fw
