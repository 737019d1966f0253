// The chat's sources in the contextual panel and the session info, standing in until the sources
// are built: they show nothing a user can read.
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

/** A schedule of the chat, as the session info lists it. */
export interface SessionInfoSchedule {
  id: string;
  title: string;
  status: string;
  nextRunAt: string | null;
}

export interface SessionInfoPanelProps {
  chatId: string;
  /** Null while the chat's schedules load. */
  scheduled?: readonly SessionInfoSchedule[] | null;
  scheduledError: string | null;
  onRetryScheduled?: () => void;
  onOpenScheduled?: (schedule: SessionInfoSchedule) => void;
  onViewAll: () => void;
  onOpenSource: (source: { id: string; name: string }) => void;
  onOpenChange?: (open: boolean) => void;
}

/** The session info of the chat header: an empty mark in the header's row. */
export function SessionInfoPanel({ chatId }: SessionInfoPanelProps) {
  return <span data-slot="surface-placeholder" data-surface-placeholder="SessionInfoPanel" data-chat-id={chatId} hidden />;
}
