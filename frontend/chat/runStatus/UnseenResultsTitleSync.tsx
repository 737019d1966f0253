// Keeps the page title and the desktop badge counting the unseen results while the page is
// visible (the notifier's poll does it while the page is hidden), and resets both when the user
// leaves the signed-in pages.
import { useEffect } from 'react';
import { PRODUCT_TITLE, setDesktopBadge, windowTitleWithCount } from '../../platform/notifications';
import { countUnseenResults, type ChatRunStatus } from './chatRunStatuses';

export interface UnseenResultsTitleSyncProps {
  statuses: readonly ChatRunStatus[];
}

export function UnseenResultsTitleSync({ statuses }: UnseenResultsTitleSyncProps) {
  const count = countUnseenResults(statuses);
  useEffect(() => {
    if (document.visibilityState === 'hidden') return;
    document.title = windowTitleWithCount(count);
    setDesktopBadge(count).catch(() => undefined);
  }, [count]);
  useEffect(
    () => () => {
      document.title = PRODUCT_TITLE;
      setDesktopBadge(0).catch(() => undefined);
    },
    [],
  );
  return null;
}
