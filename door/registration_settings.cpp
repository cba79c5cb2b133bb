#include "door/registration_settings.h"

#include "common/settings_file.h"

RegSettings Settings;
bool LogAnswersOn = false;
ConfFlags UserConfFlags{};
ConfFlags SysopConfFlags{};

void load_registration_settings() {
    Settings = read_settings();
    LogAnswersOn = Settings.log_answers() == 'Y' || Settings.log_answers() == 'y';
    UserConfFlags = conf_string_to_flags(Settings.user_conf());
    SysopConfFlags = conf_string_to_flags(Settings.sysop_conf());
}
