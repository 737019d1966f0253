// The activity log as a table: when, who (with an agent's principal, approver and origin), what,
// on which resource and from where, and an expandable detail row per event.
import { ArrowRight, ChevronDown, ChevronRight } from 'lucide-react';
import { Fragment, memo, useCallback, useMemo, useState } from 'react';
import { Link } from 'react-router';
import { useFormatters, useTexts, type Formatters, type Texts } from '../../platform/i18n';
import { routePath } from '../../platform/routing';
import {
  Button,
  TEXT_LINK_CLASSES,
  Table,
  TableBody,
  TableCell,
  TableHead,
  TableHeader,
  TableRow,
  UndrawnRows,
  drawnRowProps,
  useTableRowWindow,
  useTableScroller,
  type DrawnRowPlace,
} from '../../platform/ui';
import type { OrganizationActivityEvent } from './activityClient';
import { activityDetailItems, type ActivityDetailItem, type DetailValue } from './activityDetails';
import { ACTIVITY_ACTION_CATEGORIES, activityActionTextKey } from './activityFilters';

type SettingsTexts = Texts<'settings'>['t'];

function originPhrase(origin: NonNullable<OrganizationActivityEvent['origin']>, t: SettingsTexts): string | null {
  const name = origin.name ?? '';
  switch (origin.kind) {
    case 'chat':
      return origin.name === null ? t('activity.fromChatUntitled') : t('activity.fromChat', { name });
    case 'schedule':
      return t('activity.fromSchedule', { name });
    case 'assignment':
      return t('activity.fromAssignment', { name });
    default:
      return null;
  }
}

export function ActivityOriginText({ event }: { event: OrganizationActivityEvent }) {
  const { t } = useTexts('settings');
  if (event.origin === null) return null;
  const phrase = originPhrase(event.origin, t);
  if (phrase === null) return null;
  const link = event.originLink;
  if (link === null) return <span>{phrase}</span>;
  const to = link.type === 'chat' ? routePath('chat', { chatId: link.id }) : routePath('scheduledItem', { scheduledId: link.id });
  return (
    <Link to={to} className={TEXT_LINK_CLASSES}>
      {phrase}
    </Link>
  );
}

export function ActivityActorCell({ event }: { event: OrganizationActivityEvent }) {
  const { t } = useTexts('settings');
  if (event.actorType === 'system') return <span>{t('activity.system')}</span>;
  if (event.actorType !== 'agent') return <span className="break-all">{event.actorEmail ?? t('activity.unknownUser')}</span>;
  const parts = [
    <span key="agent" className="font-semibold">
      {t('activity.agent')}
    </span>,
    <span key="behalf">{t('activity.onBehalfOf', { name: event.onBehalfOfEmail ?? t('activity.unknownUser') })}</span>,
  ];
  if (event.authorizedByUserId !== null) {
    parts.push(<span key="authorized">{t('activity.authorizedBy', { name: event.authorizedByEmail ?? t('activity.unknownUser') })}</span>);
  }
  if (event.origin !== null && originPhrase(event.origin, t) !== null) parts.push(<ActivityOriginText key="origin" event={event} />);
  return (
    <span className="flex flex-wrap gap-x-1">
      {parts.map((part, index) => (
        <Fragment key={part.key}>
          {index === 0 ? null : <span aria-hidden="true">·</span>}
          {part}
        </Fragment>
      ))}
    </span>
  );
}

function ResourceCell({ event }: { event: OrganizationActivityEvent }) {
  const { t } = useTexts('settings');
  const [target] = event.targets;
  if (target === undefined) return <span>—</span>;
  const typeLabel =
    target.type === 'project' ? t('activity.resourceTypes.project') : target.type === 'automation' ? t('activity.resourceTypes.automation') : target.type;
  const name = target.name ?? target.id;
  const link = event.targetLink;
  const to =
    link === null
      ? null
      : link.type === 'automation' && link.automationId !== null
        ? routePath('projectAutomation', { id: link.projectId, automationId: link.automationId })
        : routePath('project', { id: link.projectId });
  return (
    <span className="flex flex-col">
      <span className="text-xs text-muted-foreground">{typeLabel}</span>
      {to === null ? (
        <span className="break-words">{name}</span>
      ) : (
        <Link to={to} className={`${TEXT_LINK_CLASSES} break-words`}>
          {name}
        </Link>
      )}
    </span>
  );
}

function DetailText({ value }: { value: DetailValue }) {
  return (
    <span title={value.title} className="break-words">
      {value.text}
    </span>
  );
}

export function ActivityDetailList({ id, items }: { id: string; items: readonly ActivityDetailItem[] }) {
  const { t } = useTexts('settings');
  return (
    <dl id={id} aria-label={t('activity.detail.listLabel')} className="grid grid-cols-[minmax(8rem,auto)_1fr] gap-x-6 gap-y-1.5 text-sm">
      {items.map((item) => (
        <Fragment key={item.id}>
          <dt className="text-muted-foreground">{item.label}</dt>
          <dd className="flex min-w-0 flex-wrap items-center gap-1.5">
            {item.before === undefined ? null : (
              <>
                <DetailText value={item.before} />
                <ArrowRight aria-hidden="true" className="size-3.5 shrink-0 text-muted-foreground" />
                <span className="sr-only">{t('activity.detail.changedTo')}</span>
              </>
            )}
            <DetailText value={item.value} />
          </dd>
        </Fragment>
      ))}
    </dl>
  );
}

/** One row of the table: an event, or the detail of the event above it. */
type ActivityTableRow = { kind: 'event' | 'detail'; event: OrganizationActivityEvent; key: string };

/** The table's rows in order: each event, and below an open one its detail. */
function activityTableRows(events: readonly OrganizationActivityEvent[], openIds: ReadonlySet<string>): ActivityTableRow[] {
  const rows: ActivityTableRow[] = [];
  for (const event of events) {
    rows.push({ kind: 'event', event, key: event.id });
    if (openIds.has(event.id)) rows.push({ kind: 'detail', event, key: `${event.id}:detail` });
  }
  return rows;
}

const COLUMN_COUNT = 6;

interface ActivityRowProps {
  event: OrganizationActivityEvent;
  place: DrawnRowPlace;
  open: boolean;
  onToggle: (id: string) => void;
  t: SettingsTexts;
  formatters: Formatters;
}

const ActivityEventRow = memo(function ActivityEventRow({ event, place, open, onToggle, t, formatters }: ActivityRowProps) {
  const hasDetail = activityDetailItems(event, { t, formatters }).length > 0;
  const detailId = `activity-detail-${event.id}`;
  const actionText = Object.hasOwn(ACTIVITY_ACTION_CATEGORIES, event.action)
    ? t(`activity.actions.${activityActionTextKey(event.action)}` as 'activity.actions.project_created')
    : event.action;
  return (
    <TableRow {...drawnRowProps(place)}>
      <TableCell className="min-w-32">
        <time dateTime={event.occurredAt}>{formatters.dateTime(event.occurredAt)}</time>
      </TableCell>
      <TableCell>
        <ActivityActorCell event={event} />
      </TableCell>
      <TableCell>{actionText}</TableCell>
      <TableCell>
        <ResourceCell event={event} />
      </TableCell>
      <TableCell className="whitespace-nowrap">{event.ip ?? '—'}</TableCell>
      <TableCell className="w-10 text-right">
        {hasDetail ? (
          <Button
            type="button"
            variant="ghost"
            size="icon"
            aria-label={open ? t('activity.detail.hide') : t('activity.detail.show')}
            aria-expanded={open}
            aria-controls={open ? detailId : undefined}
            onClick={() => onToggle(event.id)}
          >
            {open ? <ChevronDown aria-hidden="true" /> : <ChevronRight aria-hidden="true" />}
          </Button>
        ) : null}
      </TableCell>
    </TableRow>
  );
});

const ActivityDetailRow = memo(function ActivityDetailRow({ event, place, t, formatters }: Omit<ActivityRowProps, 'open' | 'onToggle'>) {
  const items = activityDetailItems(event, { t, formatters });
  if (items.length === 0) return null;
  return (
    <TableRow {...drawnRowProps(place)} className="bg-muted/40 hover:bg-muted/40">
      <TableCell colSpan={COLUMN_COUNT}>
        <ActivityDetailList id={`activity-detail-${event.id}`} items={items} />
      </TableCell>
    </TableRow>
  );
});

/**
 * The log's table. It draws only the rows in view of the area that scrolls it (thousands of events
 * after many "Load more"), and tells assistive technology the whole count and each drawn row's place.
 */
export function ActivityTable({ events }: { events: readonly OrganizationActivityEvent[] }) {
  const { t } = useTexts('settings');
  const formatters = useFormatters();
  const [openIds, setOpenIds] = useState<ReadonlySet<string>>(() => new Set());
  // A stable toggle keeps the rows that did not change from drawing again.
  const toggle = useCallback(
    (id: string) =>
      setOpenIds((current) => {
        const next = new Set(current);
        if (!next.delete(id)) next.add(id);
        return next;
      }),
    [],
  );
  const rows = useMemo(() => activityTableRows(events, openIds), [events, openIds]);
  const rowKey = useCallback((index: number) => rows[index]?.key ?? String(index), [rows]);

  // The settings page scrolls in its content area on wide windows; on narrow ones the table's own
  // container holds the rows in a bounded height.
  const { tableRef, scroller } = useTableScroller();
  const { drawn, spaceBelow, measureRow, bodyRef, bodyEvents } = useTableRowWindow(rows.length, rowKey, scroller);

  return (
    <Table ref={tableRef} aria-label={t('activity.tableLabel')} aria-rowcount={rows.length + 1} containerClassName="max-md:max-h-[80dvh]">
      <TableHeader>
        <TableRow aria-rowindex={1}>
          <TableHead>{t('activity.columns.date')}</TableHead>
          <TableHead>{t('activity.columns.actor')}</TableHead>
          <TableHead>{t('activity.columns.action')}</TableHead>
          <TableHead>{t('activity.columns.resource')}</TableHead>
          <TableHead>{t('activity.columns.ip')}</TableHead>
          <TableHead>
            <span className="sr-only">{t('activity.detail.toggleColumn')}</span>
          </TableHead>
        </TableRow>
      </TableHeader>
      <TableBody ref={bodyRef} {...bodyEvents}>
        {drawn.map(({ index, spaceBefore }) => {
          const row = rows[index];
          if (row === undefined) return null;
          // The header's row is the table's first.
          const place = { index, rowIndex: index + 2, measure: measureRow };
          return (
            <Fragment key={row.key}>
              <UndrawnRows height={spaceBefore} columnCount={COLUMN_COUNT} />
              {row.kind === 'event' ? (
                <ActivityEventRow event={row.event} place={place} open={openIds.has(row.event.id)} onToggle={toggle} t={t} formatters={formatters} />
              ) : (
                <ActivityDetailRow event={row.event} place={place} t={t} formatters={formatters} />
              )}
            </Fragment>
          );
        })}
        <UndrawnRows height={spaceBelow} columnCount={COLUMN_COUNT} />
      </TableBody>
    </Table>
  );
}
