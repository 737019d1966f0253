// The document viewer in the contextual panel, standing in until it is built: it shows nothing a
// user can read.
import { SurfacePlaceholder } from '../../../platform';

export function DocumentViewer({ documentId }: { projectId: string; documentId: string }) {
  return <SurfacePlaceholder name="DocumentViewer" detail={documentId} />;
}
