// The header of an artifact's source tab: its title, its version and the share button, which gets
// the artifact's HTML once it has loaded (until then the export waits for it). An artifact the
// chat no longer lists closes its tab.
import { FileText } from 'lucide-react';
import { useEffect, useEffectEvent } from 'react';
import { useAbortableLoad } from '../../platform';
import { fetchArtifactHtml, fetchChatArtifacts } from '../sources/sessionSourcePages';
import { ArtifactShareButton } from './ArtifactShareDialog';

export interface ArtifactSourceHeaderProps {
  chatId: string;
  artifactId: string;
  onResolved?: (name: string) => void;
  onUnavailable?: () => void;
}

export function ArtifactSourceHeader({ chatId, artifactId, onResolved, onUnavailable }: ArtifactSourceHeaderProps) {
  const list = useAbortableLoad(chatId, (signal) => fetchChatArtifacts(chatId, signal));
  const content = useAbortableLoad(`${chatId}/${artifactId}`, (signal) => fetchArtifactHtml(chatId, artifactId, signal));
  const artifacts = list.state.status === 'ready' ? list.state.data : null;
  const artifact = artifacts?.find((candidate) => candidate.id === artifactId) ?? null;
  const title = artifact?.title ?? null;
  const gone = artifacts !== null && artifact === null;

  // The tab's callbacks may change on every render; each is told once per change of what it hears.
  const resolved = useEffectEvent((name: string) => onResolved?.(name));
  const unavailable = useEffectEvent(() => onUnavailable?.());
  useEffect(() => {
    if (title !== null) resolved(title);
  }, [title]);
  useEffect(() => {
    if (gone) unavailable();
  }, [gone]);

  if (!artifact) return null;
  return (
    <div data-slot="artifact-source-header" className="flex items-center gap-3 border-b border-border px-4 py-2">
      <FileText aria-hidden="true" className="size-4 shrink-0 text-muted-foreground" />
      <div className="flex min-w-0 flex-1 flex-col">
        <span className="truncate text-sm font-medium" title={artifact.title}>
          {artifact.title}
        </span>
        {artifact.version !== null ? <span className="text-xs text-muted-foreground">{`Artifact · v${String(artifact.version)}`}</span> : null}
      </div>
      <ArtifactShareButton
        chatId={chatId}
        artifactId={artifactId}
        title={artifact.title}
        html={content.state.status === 'ready' ? content.state.data : null}
      />
    </div>
  );
}
