import { RoutePlaceholder } from '../../platform';

export function ProjectsPage() {
  return <RoutePlaceholder name="ProjectsPage" />;
}
