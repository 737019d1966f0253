// Not built yet: the settings frame with this page's entry current, around an empty page.
import { SettingsShell } from '../../identity';

export function PromptSettingsPage() {
  return <SettingsShell current="prompts" />;
}
