#include "form/style.h"

#include <QLabel>
#include <QLineEdit>
#include <QStyle>

namespace form {
namespace {

// Entries keep the platform's colours; only the 5-pixel sunken border is the program's, blue
// while the field has the focus (the style's own focus frame is drawn under the border) and red
// while it is marked, which the later rule lets win.
const char* const fieldStyle =
    "QLineEdit { border-style: solid; border-width: 5px;"
    " border-color: #9a9a9a #e2e2e2 #e2e2e2 #9a9a9a; padding: 1px; }"
    "QLineEdit:focus { border-color: #1f5fbf #8db4ea #8db4ea #1f5fbf; }"
    "QLineEdit[failed=\"true\"] { border-color: #d00000; }";

} // namespace

QFont timesFont(int points, bool bold, bool italic)
{
    QFont font(QStringLiteral("times"));
    font.setPointSize(points);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

QLabel* placeLabel(QWidget* parent, const QString& objectName, const QString& text, const QFont& font,
                   const QColor& foreground, QPoint at, const QColor& background)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(objectName);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::WindowText, foreground);
    label->setPalette(palette);
    // A transparent background lets labels that stand closer than their height overlap without
    // cutting each other off.
    label->setAutoFillBackground(background.alpha() == 255);
    label->setContentsMargins(1, 1, 1, 1);
    label->adjustSize();
    label->move(at);
    label->show();
    return label;
}

namespace {
// The form's captions: "times 12".
constexpr int captionPoints = 12;
// The smallest a caption is set to fit before its field: still read at a glance.
constexpr qreal smallestCaptionPoints = 8;
} // namespace

QLabel* placeCaption(QWidget* parent, const QString& objectName, const QString& text, QPoint at)
{
    return placeLabel(parent, objectName, text, timesFont(captionPoints), QColor("maroon"), at);
}

QLabel* placeCaptionBefore(QWidget* parent, const QString& objectName, const QString& text, QPoint at,
                           int fieldAt)
{
    QLabel* caption = placeCaption(parent, objectName, text, at);
    setCaptionBefore(caption, text, fieldAt);
    return caption;
}

void setCaptionBefore(QLabel* caption, const QString& text, int fieldAt)
{
    // Each text starts from the form's own face: one set smaller before leaves nothing behind.
    QFont font = caption->font();
    if ((font.stretch() != QFont::AnyStretch && font.stretch() != QFont::Unstretched)
        || font.pointSizeF() != captionPoints) {
        font.setStretch(QFont::Unstretched);
        font.setPointSizeF(captionPoints);
        caption->setFont(font);
    }
    caption->setText(text);
    caption->adjustSize();
    const int height = caption->height();
    // A gap of two pixels before the field's border.
    const int room = fieldAt - caption->x() - 2;
    for (int stretch = 99; caption->width() > room && stretch >= 80; --stretch) {
        font.setStretch(stretch);
        caption->setFont(font);
        caption->adjustSize();
    }
    // Where narrowing is not enough (a face without narrower widths, a long US customary unit
    // such as "h·ft²·°F/Btu"): the text smaller, every character of it kept.
    for (qreal points = captionPoints - 0.5; caption->width() > room && points >= smallestCaptionPoints;
         points -= 0.5) {
        font.setPointSizeF(points);
        caption->setFont(font);
        caption->adjustSize();
    }
    // Never under the field, whatever the face: the middle elided as a last resort.
    if (caption->width() > room) {
        caption->setText(caption->fontMetrics().elidedText(text, Qt::ElideMiddle, room));
        caption->adjustSize();
    }
    // A smaller text stays on the line of its field, centred in the caption's own height.
    caption->resize(caption->width(), height);
}

QLineEdit* placeField(QWidget* parent, const QString& objectName, int characters, QPoint at,
                      const QString& caption)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(objectName);
    field->setAccessibleName(caption);
    field->setStyleSheet(QString::fromLatin1(fieldStyle));
    // Wide enough for `characters` average digits inside the border and padding.
    const int inner = field->fontMetrics().horizontalAdvance(QString(characters, QLatin1Char('0')));
    field->setFixedWidth(inner + 2 * (5 + 1) + 4);
    field->move(at);
    field->show();
    return field;
}

void markField(QWidget* field, bool failed)
{
    if (isMarked(field) == failed)
        return;
    field->setProperty("failed", failed);
    // A dynamic property takes effect in the style sheet only after a re-polish.
    field->style()->unpolish(field);
    field->style()->polish(field);
    field->update();
}

bool isMarked(const QWidget* field) { return field->property("failed").toBool(); }

} // namespace form
