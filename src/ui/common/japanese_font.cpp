/*
 * Tries the Noto CJK families in order and makes the first installed one the application's font
 * family, keeping the font's size and other settings.
 */
#include "ui/common/japanese_font.h"

#include <QApplication>
#include <QFontDatabase>

bool UseJapaneseFont(QApplication& app)
{
    for (const QString& family : {QStringLiteral("Noto Sans CJK JP"), QStringLiteral("Noto Sans JP")}) {
        if (QFontDatabase::hasFamily(family)) {
            QFont font = app.font();
            font.setFamily(family);
            app.setFont(font);
            return true;
        }
    }
    return false;
}
