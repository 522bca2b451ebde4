// Qt's own texts (the standard menus of the text fields, the help viewer's
// link menu, standard buttons) in the program's language.
#pragma once

namespace desktop {

// Load Qt's Brazilian Portuguese translations from where Qt keeps its
// translations and install them in the application. Returns false when
// they are not there; Qt's texts then stay in English.
bool LoadQtTranslations();

}  // namespace desktop
