#include "FormTypewriterDisplay.h"

#include "TForm1.h"
#include "TImage.h"
#include "TLabel.h"
#include "TTimer.h"

FormTypewriterDisplay::FormTypewriterDisplay(TForm1& form)
    : form_(form)
{
}

TLabel* FormTypewriterDisplay::Label(int row) const
{
    return qobject_cast<TLabel*>(form_.FindComponent(QStringLiteral("Label") + QString::number(row)));
}

QString FormTypewriterDisplay::Caption(int row) const
{
    return Label(row)->Caption();
}

void FormTypewriterDisplay::SetCaption(int row, const QString& caption)
{
    Label(row)->SetCaption(caption);
}

void FormTypewriterDisplay::SetRowVisible(int row, bool visible)
{
    Label(row)->setVisible(visible);
}

void FormTypewriterDisplay::SetInterval(int milliseconds)
{
    form_.Timer1->SetInterval(milliseconds);
}

void FormTypewriterDisplay::StopTimer()
{
    form_.Timer1->SetEnabled(false);
}

void FormTypewriterDisplay::RepaintBackground()
{
    form_.img->repaint();
}
