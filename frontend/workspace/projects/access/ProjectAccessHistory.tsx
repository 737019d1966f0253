// The history of a project's permission changes, newest first, page by page. A failed page is
// retried alone; the table scrolls within its own height, with fades at the edges it can scroll to.
import { useEffect, useRef, useState } from 'react';
import { Loader2 } from 'lucide-react';
import { definePagedResource, usePagedResource } from '../../../platform/cache';
import { useFormatters, useTexts } from '../../../platform/i18n';
import { Badge, Button } from '../../../platform/ui';
import { describeAccessEvent } from './accessLabels';
import { fetchAccessHistory, type AccessHistoryEvent } from './projectAccessClient';

const SOURCE_KEYS = ['ui', 'api', 'agent', 'system'] as const;
const NO_EVENTS: readonly AccessHistoryEvent[] = [];

/** A project's access history, read anew each time it opens. */
const ACCESS_HISTORY_RESOURCE = definePagedResource<string, AccessHistoryEvent>({
  key: (projectId) => `project:${projectId}:access-history`,
  loadPage: (projectId, cursor, signal) => fetchAccessHistory(projectId, cursor, signal),
  staleTimeMs: 0,
});

function fadeOpacity(distance: number, rootFontSize: number): number {
  return Math.min(1, distance / (1.5 * rootFontSize));
}

export function ProjectAccessHistory({ projectId, onCountChange }: { projectId: string; onCountChange: (count: number) => void }) {
  const { t } = useTexts('panels');
  const { dateTime } = useFormatters();
  const { state, loadingMore, moreError, loadMore, reload } = usePagedResource(ACCESS_HISTORY_RESOURCE, projectId, { startsUnknown: true });
  const [fades, setFades] = useState({ top: 0, bottom: 0 });
  const scroller = useRef<HTMLDivElement>(null);
  const list = state.status === 'ready' ? state.data : null;
  const events = list?.items ?? NO_EVENTS;
  const loaded = list !== null;
  const loading = state.status === 'loading' || (state.status === 'ready' && state.refreshing) || loadingMore;
  // A failed first page is asked again from the start; a failed further page alone.
  const firstFailed = state.status === 'error' || (state.status === 'ready' && state.refreshError !== null);
  const retry = firstFailed ? reload : moreError !== null ? loadMore : null;

  useEffect(() => {
    if (loaded) onCountChange(events.length);
  }, [loaded, events.length, onCountChange]);

  const measureFades = () => {
    const element = scroller.current;
    if (!element) return;
    const rootFontSize = Number.parseFloat(getComputedStyle(document.documentElement).fontSize) || 16;
    const bottom = element.scrollHeight - element.clientHeight - element.scrollTop;
    setFades({ top: fadeOpacity(element.scrollTop, rootFontSize), bottom: fadeOpacity(Math.max(0, bottom), rootFontSize) });
  };

  useEffect(() => {
    measureFades();
    window.addEventListener('resize', measureFades);
    return () => window.removeEventListener('resize', measureFades);
  }, [events.length]);

  return (
    <div className="flex flex-col gap-3" data-testid="project-access-history">
      {events.length > 0 ? (
        <div className="relative">
          <div ref={scroller} onScroll={measureFades} className="max-h-[min(24rem,calc(100dvh-14rem))] overflow-y-auto rounded-md border border-border">
            <table className="w-full text-left text-sm">
              <thead className="sticky top-0 z-10 bg-popover text-xs text-muted-foreground">
                <tr>
                  <th scope="col" className="px-3 py-2 font-medium">
                    {t('access.history.change')}
                  </th>
                  <th scope="col" className="px-3 py-2 font-medium">
                    {t('access.history.byWhen')}
                  </th>
                </tr>
              </thead>
              <tbody className="divide-y divide-border">
                {events.map((event) => {
                  const { title, detail } = describeAccessEvent(t, event);
                  const source = (SOURCE_KEYS as readonly string[]).includes(event.source) ? t(`access.history.sources.${event.source as (typeof SOURCE_KEYS)[number]}`) : event.source;
                  return (
                    <tr key={event.id} data-testid="project-access-history-event">
                      <td className="px-3 py-2 align-top">
                        <div>{title}</div>
                        {detail === '' ? null : <div className="text-xs text-muted-foreground">{detail}</div>}
                      </td>
                      <td className="px-3 py-2 align-top text-xs">
                        <div className="break-all">{event.actorEmail ?? t('access.history.system')}</div>
                        <div className="text-muted-foreground">{event.createdAt === '' ? '' : dateTime(event.createdAt)}</div>
                        {source === '' ? null : <Badge className="mt-1">{source}</Badge>}
                      </td>
                    </tr>
                  );
                })}
              </tbody>
            </table>
          </div>
          <div aria-hidden className="pointer-events-none absolute inset-x-0 top-8 h-6 bg-linear-to-b from-popover to-transparent" style={{ opacity: fades.top }} />
          <div aria-hidden className="pointer-events-none absolute inset-x-0 bottom-0 h-6 bg-linear-to-t from-popover to-transparent" style={{ opacity: fades.bottom }} />
        </div>
      ) : null}
      {loading ? (
        <p className="flex items-center gap-2 text-muted-foreground">
          <Loader2 aria-hidden className="size-4 animate-spin" />
          {t('access.history.loading')}
        </p>
      ) : null}
      {retry !== null ? (
        <div role="alert" className="flex items-center justify-between gap-2 text-destructive">
          <span>{t('access.history.loadFailed')}</span>
          <Button type="button" variant="outline" size="sm" onClick={() => void retry()}>
            {t('access.retry')}
          </Button>
        </div>
      ) : null}
      {loaded && !loading && retry === null && events.length === 0 ? <p className="text-muted-foreground">{t('access.history.empty')}</p> : null}
      {list !== null && list.nextCursor !== null && !loading && retry === null ? (
        <Button type="button" variant="outline" size="sm" className="self-start" onClick={() => void loadMore()}>
          {t('access.history.loadMore')}
        </Button>
      ) : null}
    </div>
  );
}
