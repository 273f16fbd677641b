/*
 * Paints the fixed-size wizard picture on each paint event. It draws a dark panel with a computer
 * screen on a stand, a controller box with four green lamps, and a yellow cable curving from the
 * stand to the box.
 */
#include "modemui/ports/WizardPicture.h"

#include <QPainter>
#include <QPainterPath>

WizardPicture::WizardPicture(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Picture1"));
    setFixedSize(kWidth, kHeight);
}

void WizardPicture::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor panel(0x1f, 0x4e, 0x79);
    const QColor light(0xd9, 0xe4, 0xee);
    p.fillRect(rect(), panel);

    // The computer: a screen on a stand.
    p.setPen(QPen(Qt::black, 1.5));
    p.setBrush(light);
    // All coordinates are fixed pixels inside the 120 by 160 area set in the constructor; the
    // drawing is not scaled to the widget.
    p.drawRoundedRect(QRectF(14, 18, 70, 50), 4, 4);
    p.setBrush(QColor(0x9c, 0xc3, 0xe6));
    p.drawRect(QRectF(20, 24, 58, 38));
    p.setBrush(light);
    p.drawRect(QRectF(42, 68, 14, 8));
    p.drawRoundedRect(QRectF(30, 76, 38, 6), 2, 2);

    // The controller: a box with a row of lamps.
    p.drawRoundedRect(QRectF(40, 118, 66, 28), 3, 3);
    p.setBrush(QColor(0x70, 0xc0, 0x50));
    for (int i = 0; i < 4; ++i)
        p.drawEllipse(QRectF(48 + i * 12, 128, 7, 7));

    // The serial cable between them.
    QPainterPath cable(QPointF(49, 82));
    cable.cubicTo(QPointF(49, 108), QPointF(20, 96), QPointF(22, 124));
    cable.lineTo(QPointF(40, 132));
    // The brush is cleared so the open cable path is stroked only; a filled path would be closed
    // into a shape.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0xf0, 0xc0, 0x40), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(cable);
}
