import { RoutePlaceholder } from '../../platform';

/** The project's overview; it stands in until the overview is built. */
export function ProjectHubPage() {
  return <RoutePlaceholder name="ProjectHubPage" />;
}
