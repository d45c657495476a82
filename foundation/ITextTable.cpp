/*
 * Holds the registered text table pointer, null while none is registered.
 */
#include "foundation/ITextTable.h"

namespace Engine {

namespace {
ITextTable* RegisteredTable = nullptr;
}

void SetTextTable(ITextTable* table) {
    RegisteredTable = table;
}

ITextTable* GetTextTable() {
    return RegisteredTable;
}

}  // namespace Engine
