#pragma once
// The grid's in-place editor: walks the lines of a multi-line cell with Up and Down, leaves the cell
// only from the very start (Up) or end (Down) of its text, ends editing with Enter and starts a new
// line with Ctrl+Enter.

#include "platform/grid/GridBase.h"

class XnsGrid;

class TInplaceEditEX : public InplaceEdit
{
    Q_OBJECT
public:
    explicit TInplaceEditEX(XnsGrid* grid);

    void KeyDown(int& Key, Qt::KeyboardModifiers Shift) override;

private:
    XnsGrid* owner_;
};
