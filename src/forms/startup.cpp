#include "forms/startup.h"

#include "forms/Mensage1.h"
#include "forms/Mensage4.h"
#include "forms/Sobre.h"
#include "forms/mensarq.h"
#include "platform/application.h"
#include "platform/fonts.h"

namespace startup {

void ConfigureApplication() {
    Application->Title = QStringLiteral("Velumar 2.5");
    Application->HelpFile = QStringLiteral("vl32demo.hlp");
    Application->setApplicationName(QStringLiteral("velumar"));
    Application->setApplicationDisplayName(QString());
    Application->setDesktopFileName(QStringLiteral("velumar"));
    platform::RegisterFontSubstitutes();
}

void CreateForms(bool showMain) {
    platform::CreateForm(FormPrincipal, showMain);
    platform::CreateForm(CaixaSobre, false);
    platform::CreateForm(Localizar, false);
    platform::CreateForm(FormArq, false);
}

}  // namespace startup
