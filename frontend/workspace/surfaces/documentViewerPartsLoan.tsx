// The document viewer's parts as the chat's source viewer borrows them: the same header, skeletons
// and text view, the text view with the code viewer the app lends the workspace.
import type { DocumentViewerPartsHost } from '../../chat';
import { useWorkspaceParts } from './workspaceParts';
import { DocumentLoadingSkeleton, DocumentViewerHeader, DocumentViewerSkeleton } from '../documents/viewer/DocumentViewerParts';
import { TextDocumentView } from '../documents/viewer/TextDocumentView';

function LentTextDocumentView({ name, text, id }: { name: string; text: string; id: string }) {
  const { CodeViewerPanel } = useWorkspaceParts();
  return <TextDocumentView name={name} text={text} id={id} codeViewer={CodeViewerPanel} />;
}

export const DOCUMENT_VIEWER_PARTS: DocumentViewerPartsHost = {
  DocumentViewerHeader,
  DocumentLoadingSkeleton,
  DocumentViewerSkeleton,
  TextDocumentView: LentTextDocumentView,
};
