/*
 * Lays out the entry pad's keys and buttons and tracks the readout they build. EntryPadControls
 * gives fixed twip positions, and the decimal setting moves and widens the minus key. PadReadout
 * keeps a key count so that the first key after open or clear replaces the value and later keys
 * append; the text box offers a second way to confirm.
 */
#include "core/ledger/entry_pad_keys.h"

#include "core/storage/dialogs.h"
#include "core/storage/field_text.h"

std::vector<PadControl> EntryPadControls(bool decimals, bool hideExplanation)
{
    std::vector<PadControl> controls;
    // One row at top 600, 480 twips apart starting at 120; digit 9 sits at 120 + 480 × 8 = 3960.
    for (int digit = 1; digit <= 9; ++digit)
        controls.push_back({QString::number(digit), QStringLiteral("padKey%1").arg(digit), 120 + 480 * (digit - 1), 600,
                            495, 480});
    controls.push_back({QStringLiteral("0"), QStringLiteral("padKey0"), 4440, 600, 975, 480});
    controls.push_back({QStringLiteral(","), QStringLiteral("padKeyComma"), 5400, 600, 975, 480});
    // Two rows of 13 letters: A to M at top 1080 and N to Z at 1560; N (k = 13) starts again at
    // left 120.
    for (int k = 0; k < 26; ++k) {
        const QString letter(QChar(u'A' + k));
        controls.push_back({letter, QStringLiteral("padKey") + letter, 120 + 480 * (k % 13), k < 13 ? 1080 : 1560, 495, 480});
    }
    // The point is visible only with decimals. Minus then sits beside it at 3960; otherwise minus
    // takes the point's place at 3240, nearly twice as wide.
    controls.push_back({QStringLiteral("."), QStringLiteral("padKeyPoint"), 3240, 2040, 735, 480, decimals});
    if (decimals)
        controls.push_back({QStringLiteral("-"), QStringLiteral("padKeyMinus"), 3960, 2040, 735, 480});
    else
        controls.push_back({QStringLiteral("-"), QStringLiteral("padKeyMinus"), 3240, 2040, 1454, 480});
    controls.push_back({QStringLiteral("/"), QStringLiteral("padKeySlash"), 4680, 2040, 1695, 480});

    // Two confirm buttons share one place; the second starts hidden, and neither is a key.
    controls.push_back({QStringLiteral("決 定"), QStringLiteral("padConfirmButton"), 120, 2040, 3135, 975, true, false});
    controls.push_back(
        {QStringLiteral("決 定"), QStringLiteral("padSecondConfirmButton"), 120, 2040, 3135, 975, false, false});
    controls.push_back({QStringLiteral("取消"), QStringLiteral("padClearButton"), 3260, 2520, 1440, 495, true, false});
    controls.push_back({QStringLiteral("閉じる"), QStringLiteral("padCloseButton"), 4680, 2520, 1700, 495, true, false});
    controls.push_back(
        {QStringLiteral("説明"), QStringLiteral("padExplainButton"), 5640, 120, 700, 375, !hideExplanation, false});
    return controls;
}

QString EntryPadExplanation()
{
    return joinLines({QStringLiteral(" 電卓表示枠をクリックする事で"), QStringLiteral("　直接　英文字・数字の入力が可能です。"),
                      QStringLiteral("　マウスキー選択でも可能です。"),
                      QStringLiteral("　※金額及び数値入力は桁区切りはいりません。")});
}

void PadReadout::open(const QString& value)
{
    m_readout = value;
    m_textBox = value;
    m_textBoxVisible = true;
    m_secondConfirm = false;
    // A zero key count makes the next key replace the opened value.
    m_keys = 0;
}

void PadReadout::pressKey(const QString& caption)
{
    m_textBoxVisible = false;
    m_secondConfirm = false;
    if (m_keys == 0)
        m_readout.clear();
    m_readout += caption;
    m_textBox = m_readout;
    // The count only grows, so only the first key after open or clear empties the readout.
    ++m_keys;
}

QString PadKeyOfTypedText(const QString& typed, bool decimals)
{
    // Only single characters map to keys; letters are upper-cased first, so "a" gives "A".
    if (typed.size() != 1)
        return {};
    const QChar c = typed[0].toUpper();
    if ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || c == u'-' || c == u'/' || c == u',')
        return QString(c);
    // The point maps only when decimals are on, matching the hidden key.
    if (c == u'.' && decimals)
        return QString(c);
    return {};
}

void PadReadout::backspace()
{
    m_textBoxVisible = false;
    m_secondConfirm = false;
    m_readout.chop(1);
    m_textBox = m_readout;
    // Backspace counts as a key, so the next key appends to what is left. On an empty readout,
    // chop leaves it empty.
    ++m_keys;
}

void PadReadout::clear()
{
    m_readout.clear();
    m_textBox.clear();
    m_textBoxVisible = true;
    // The second-confirm flag is left as it was.
    m_keys = 0;
}

QString PadReadout::confirmReadout() const
{
    return FieldText(m_readout);
}

QString PadReadout::confirmTextBox(const QString& boxText)
{
    // The box text, trimmed, replaces the readout, so a later main confirm returns the same value.
    m_readout = FieldText(boxText);
    m_textBox = m_readout;
    return m_readout;
}
