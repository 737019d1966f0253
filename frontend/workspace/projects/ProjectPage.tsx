import { RoutePlaceholder } from '../../platform';

export function ProjectPage() {
  return <RoutePlaceholder name="ProjectPage" />;
}
