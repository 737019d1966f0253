// A source's tab: for an artifact, its header with the share button (loaded on demand) above the
// source's view.
import { onDemandModule } from '../../platform';
import { SessionSourceResolver as SourceContent, type SessionSourceResolverProps } from '../sourceViews/SessionSourceResolver';

const ARTIFACT_PREFIX = 'artifact:';
const artifactHeaderModule = onDemandModule(() => import('./ArtifactSourceHeader'));
const ArtifactSourceHeaderOnDemand = artifactHeaderModule.view((module) => module.ArtifactSourceHeader);

export function SessionSourceResolver(props: SessionSourceResolverProps) {
  const artifactId = props.sourceId.startsWith(ARTIFACT_PREFIX) ? props.sourceId.slice(ARTIFACT_PREFIX.length) : null;
  return (
    <>
      {artifactId ? <ArtifactSourceHeaderOnDemand chatId={props.chatId} artifactId={artifactId} onResolved={props.onResolved} onUnavailable={props.onUnavailable} /> : null}
      <SourceContent {...props} />
    </>
  );
}
