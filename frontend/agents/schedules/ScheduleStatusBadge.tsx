// A schedule's state as a badge: active in the success style with a play mark, paused with a pause
// mark, any other state plain.
import { Pause, Play } from 'lucide-react';
import { Badge } from '../../platform/ui';

export function ScheduleStatusBadge({ status }: { status: string }) {
  const label = status === '' ? status : status.charAt(0).toUpperCase() + status.slice(1);
  if (status === 'active') {
    return (
      <Badge variant="success" data-testid="schedule-status">
        <Play aria-hidden="true" className="size-3" />
        {label}
      </Badge>
    );
  }
  if (status === 'paused') {
    return (
      <Badge variant="default" data-testid="schedule-status">
        <Pause aria-hidden="true" className="size-3" />
        {label}
      </Badge>
    );
  }
  return (
    <Badge variant="secondary" data-testid="schedule-status">
      {label}
    </Badge>
  );
}
