// One source of the chat shown in its panel tab. Drawn in full by the source viewer; until then it
// shows the loading skeleton.
import type { SourceEntry } from '../sources/sessionSourceRecords';

export interface SessionSourceViewerProps {
  chatId: string;
  source: SourceEntry | null;
}

export function SessionSourceViewer({ source }: SessionSourceViewerProps) {
  return <div id="session-source-viewer" data-viewer-kind={source?.viewerKind} aria-busy="true" className="h-full" />;
}
