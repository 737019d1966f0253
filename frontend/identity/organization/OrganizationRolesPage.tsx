// Not built yet: the settings frame with this page's entry current, around an empty page.
import { SettingsShell } from '../settings/SettingsShell';

export function OrganizationRolesPage() {
  return <SettingsShell current="roles" />;
}
