#pragma once

int TableSize();
