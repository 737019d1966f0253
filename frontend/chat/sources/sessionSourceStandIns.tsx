// The chat's sources in the contextual panel and the session info, standing in until the sources
// are built: each draws its name.
import { SurfacePlaceholder } from '../../platform';

export interface SessionSourcesInventoryProps {
  chatId: string;
  projectId: string | null;
  projectName: string | null;
  onOpenSource: (source: { id: string; name: string }) => void;
}

export function SessionSourcesInventory({ chatId }: SessionSourcesInventoryProps) {
  return <SurfacePlaceholder name="SessionSourcesInventory" detail={chatId} />;
}

export interface SessionSourceResolverProps {
  chatId: string;
  sourceId: string;
  /** The resolved source's name, for its tab. */
  onResolved?: (name: string) => void;
  /** The source is gone: its tab closes. */
  onUnavailable?: () => void;
}

export function SessionSourceResolver({ sourceId }: SessionSourceResolverProps) {
  return <SurfacePlaceholder name="SessionSourceResolver" detail={sourceId} />;
}
