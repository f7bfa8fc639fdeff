/*
 * A row of fixed-width panels, placed left to right by summing the widths of those before them.
 * paintEvent frames each panel and hands owner-drawn ones to OnDrawPanel, then draws the hint text
 * past the last panel.
 */
#include "windows/StatusPanels.h"

#include <QPainter>

TStatusPanels::TStatusPanels(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(true);
}

QRect TStatusPanels::PanelRect(int index) const
{
    // An index without a panel gives an empty QRect, not a clamped one.
    if (index < 0 || index >= static_cast<int>(Panels.size()))
        return {};
    int left = 0;
    // Widths {100, 60} put panel 1 at x = 101, 58 wide and height() − 2 tall.
    for (int i = 0; i < index; ++i)
        left += Panels[static_cast<size_t>(i)].Width;
    // The panel's frame takes one pixel on each side, as the class library draws it.
    return QRect(left + 1, 1, Panels[static_cast<size_t>(index)].Width - 2, height() - 2);
}

void TStatusPanels::SetHint(const QString& text)
{
    // Unchanged text skips the repaint; menu hovers repeat the same hint often.
    if (text == HintText)
        return;
    HintText = text;
    update();
}

QSize TStatusPanels::sizeHint() const
{
    return QSize(200, fontMetrics().height() + 8);
}

void TStatusPanels::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    int right = 0;
    for (int i = 0; i < static_cast<int>(Panels.size()); ++i) {
        const QRect rect = PanelRect(i);
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawRect(rect.adjusted(-1, -1, 0, 0));
        if (Panels[static_cast<size_t>(i)].OwnerDraw && OnDrawPanel) {
            // Saving and restoring keep the handler's pen, brush or clip from carrying into the
            // next panel's frame.
            painter.save();
            OnDrawPanel(painter, i, rect);
            painter.restore();
        }
        // rect.right() is left + Width − 2, so right becomes the sum of all the widths; with no
        // panels it stays 0.
        right = rect.right() + 2;
    }
    if (!HintText.isEmpty()) {
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(QRect(right + 4, 0, width() - right - 4, height()), Qt::AlignVCenter | Qt::AlignLeft,
                         HintText);
    }
}
