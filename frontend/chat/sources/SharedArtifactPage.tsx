import { RoutePlaceholder } from '../../platform';

export function SharedArtifactPage() {
  return <RoutePlaceholder name="SharedArtifactPage" />;
}
