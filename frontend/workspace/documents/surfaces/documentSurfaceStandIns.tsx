// The project's documents in the contextual panel, standing in until the documents hub and viewer
// are built: they show nothing a user can read.
import { SurfacePlaceholder } from '../../../platform';
import type { Document } from '../documentRecords';

export interface DocumentsSurfaceProps {
  isVisible: boolean;
  projectId: string;
  projectName: string;
  onOpenDocument: (document: Document) => void;
}

export function DocumentsSurface({ projectName }: DocumentsSurfaceProps) {
  return <SurfacePlaceholder name="DocumentsSurface" detail={projectName} />;
}

export function DocumentViewer({ documentId }: { projectId: string; documentId: string }) {
  return <SurfacePlaceholder name="DocumentViewer" detail={documentId} />;
}
