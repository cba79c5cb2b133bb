#include "door/registration_settings.h"

#include "common/settings_file.h"
#include "platform/dos/program.h"
#include "support/dos_file_calls.h"

RegSettings Settings;
bool LogAnswersOn = false;
ConfFlags UserConfFlags{};
ConfFlags SysopConfFlags{};

void load_registration_settings() {
    // The door only reads the file: read access, and no writer meanwhile (regsetup renews
    // it whole, so an open that comes first still reads the old record). Opens at the same
    // moment as another program's are retried as every shared file's are.
    std::int16_t handle = handle_open(SettingsFileName, 0, pc::open_mode::DenyWrite);
    if (handle < 0) pc::runtime_error(last_dos_error());
    Settings = read_settings_from(static_cast<std::uint16_t>(handle));
    LogAnswersOn = Settings.log_answers() == 'Y' || Settings.log_answers() == 'y';
    UserConfFlags = conf_string_to_flags(Settings.user_conf());
    SysopConfFlags = conf_string_to_flags(Settings.sysop_conf());
}
