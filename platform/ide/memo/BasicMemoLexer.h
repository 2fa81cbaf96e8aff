#pragma once

#include <Qsci/qscilexercustom.h>

namespace quenvaris::platform {

// Highlighting and folding for the Basic-like dialect: keywords, comments (' and REM), strings,
// numbers; SUB, FUNCTION and the block statements fold.
class BasicMemoLexer : public QsciLexerCustom
{
    Q_OBJECT
public:
    enum Style { Default, Comment, Keyword, String, Number, Directive };

    explicit BasicMemoLexer(QObject *parent = nullptr);

    const char *language() const override { return "Basic"; }
    QString description(int style) const override;
    QColor defaultColor(int style) const override;
    QFont defaultFont(int style) const override;
    void styleText(int start, int end) override;
    bool caseSensitive() const override { return false; }
};

} // namespace quenvaris::platform
