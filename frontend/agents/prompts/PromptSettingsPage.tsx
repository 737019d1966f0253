import { RoutePlaceholder } from '../../platform';

export function PromptSettingsPage() {
  return <RoutePlaceholder name="PromptSettingsPage" />;
}
