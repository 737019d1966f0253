import { RoutePlaceholder } from '../../platform';

export function SkillSettingsPage() {
  return <RoutePlaceholder name="SkillSettingsPage" />;
}
