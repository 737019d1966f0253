// Not built yet: the settings frame with this page's entry current, around an empty page.
import { SettingsShell } from '../SettingsShell';

export function UsagePage() {
  return <SettingsShell current="usage" />;
}
