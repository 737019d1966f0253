// The session info of a chat's header: a drop-down with the chat's schedules, its plans and its
// sources. The sources are read each time it opens; each section opens by itself when it has items
// until the member toggles it, which holds for this chat only.
import { CalendarClock, ChevronDown, ClipboardList, Info } from 'lucide-react';
import { useState, type ReactNode } from 'react';
import { formatDateTimeWithZone, useUiLanguage, type UiLanguage } from '../../platform/i18n';
import {
  Alert,
  AlertDescription,
  AlertTitle,
  Button,
  mergeClassNames,
  Popover,
  PopoverContent,
  PopoverTrigger,
  Skeleton,
  Tooltip,
  TooltipContent,
  TooltipTrigger,
} from '../../platform/ui';
import { ScheduleStatusBadge } from '../../agents/contracts';
import type { PlanDocument } from '../thread/planDocument';
import { usePlanDocuments } from '../thread/planDocumentsContext';
import type { SourceEntry } from '../sources/sessionSourceRecords';
import { useSessionSources } from '../sources/useSessionSources';
import { SessionSourceIcon } from './SessionSourceIcon';
import { SESSION_SOURCE_TEXTS } from './sessionSourceTexts';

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
  onOpenSource: (source: SourceEntry) => void;
  plans?: readonly PlanDocument[];
  onOpenPlan?: (plan: PlanDocument) => void;
  onOpenChange?: (open: boolean) => void;
}

type SectionName = 'scheduled' | 'plans' | 'sources';
type SectionState = 'auto' | 'open' | 'closed';

const SUMMARY_SOURCES = 3;
const TOOLTIP_DELAY_MS = 300;
const NO_SCHEDULES: readonly SessionInfoSchedule[] = [];
const ALL_AUTO: Readonly<Record<SectionName, SectionState>> = { scheduled: 'auto', plans: 'auto', sources: 'auto' };

/** When a schedule runs next, in the interface language. */
export function scheduleNextRunText(nextRunAt: string | null, language: UiLanguage): string {
  if (nextRunAt === null || nextRunAt === '') return SESSION_SOURCE_TEXTS.notScheduled;
  if (Number.isNaN(Date.parse(nextRunAt))) return SESSION_SOURCE_TEXTS.unavailable;
  return formatDateTimeWithZone(nextRunAt, language);
}

function isSectionOpen(state: SectionState, count: number): boolean {
  return state === 'auto' ? count > 0 : state === 'open';
}

interface SessionInfoSectionProps {
  name: SectionName;
  label: string;
  count: number;
  isOpen: boolean;
  onToggle: () => void;
  children: ReactNode;
}

function SessionInfoSection({ name, label, count, isOpen, onToggle, children }: SessionInfoSectionProps) {
  const contentId = `session-${name}-content`;
  return (
    <section data-testid={`session-${name}-section`} className="flex flex-col">
      <button
        type="button"
        data-testid={`session-${name}-toggle`}
        aria-expanded={isOpen}
        aria-controls={contentId}
        onClick={onToggle}
        className="flex items-center gap-2 rounded-md px-2 py-1.5 text-left text-sm font-medium hover:bg-muted focus-visible:ring-2 focus-visible:ring-ring focus-visible:outline-none"
      >
        <span className="flex-1">{label}</span>
        {count > 0 ? (
          <span data-testid={`session-${name}-count`} className="rounded-full bg-muted px-1.5 text-xs text-muted-foreground tabular-nums">
            {count}
          </span>
        ) : null}
        <ChevronDown aria-hidden="true" className={mergeClassNames('size-4 text-muted-foreground transition-transform', isOpen ? '' : '-rotate-90')} />
      </button>
      {isOpen ? (
        <div id={contentId} data-testid={contentId} className="flex flex-col gap-0.5 px-1 pb-1">
          {children}
        </div>
      ) : null}
    </section>
  );
}

function FailedAlert({ title, hint, onRetry }: { title: string; hint: string; onRetry?: () => void }) {
  return (
    <Alert variant="destructive" className="px-3 py-2">
      <AlertTitle>{title}</AlertTitle>
      <AlertDescription className="flex flex-col items-start gap-2">
        {hint}
        {onRetry ? (
          <Button type="button" variant="outline" size="sm" onClick={onRetry}>
            {SESSION_SOURCE_TEXTS.retry}
          </Button>
        ) : null}
      </AlertDescription>
    </Alert>
  );
}

const ROW_CLASS =
  'flex w-full min-w-0 items-center gap-2 rounded-md px-2 py-1.5 text-left text-sm hover:bg-muted focus-visible:ring-2 focus-visible:ring-ring focus-visible:outline-none';

function EmptyLine({ children }: { children: ReactNode }) {
  return <p className="px-2 py-1 text-sm text-muted-foreground">{children}</p>;
}

function SkeletonLines({ count }: { count: number }) {
  return (
    <div aria-busy="true" className="flex flex-col gap-2 px-2 py-1">
      {Array.from({ length: count }, (_, index) => (
        <Skeleton key={index} className="h-4 w-full" />
      ))}
    </div>
  );
}

export function SessionInfoPanel({
  chatId,
  scheduled = NO_SCHEDULES,
  scheduledError,
  onRetryScheduled,
  onOpenScheduled,
  onViewAll,
  onOpenSource,
  plans,
  onOpenPlan,
  onOpenChange,
}: SessionInfoPanelProps) {
  const language = useUiLanguage();
  const [isOpen, setOpen] = useState(false);
  const [held, setHeld] = useState<{ chatId: string; sections: Record<SectionName, SectionState> }>({ chatId, sections: { ...ALL_AUTO } });
  // Another chat starts every section at "auto" again, also when the member comes back to this one.
  if (held.chatId !== chatId) setHeld({ chatId, sections: { ...ALL_AUTO } });
  const sections = held.chatId === chatId ? held.sections : ALL_AUTO;
  const [sources, reloadSources] = useSessionSources(chatId, isOpen);
  const planDocuments = usePlanDocuments();
  const shownPlans = plans ?? (planDocuments?.availableDocuments ?? []).filter((plan) => plan.type === 'plan' && plan.status !== 'rejected');

  const changeOpen = (open: boolean) => {
    setOpen(open);
    onOpenChange?.(open);
  };
  const counts: Record<SectionName, number> = {
    scheduled: scheduledError === null ? (scheduled?.length ?? 0) : 0,
    plans: shownPlans.length,
    sources: typeof sources === 'string' ? 0 : sources.length,
  };
  const sectionProps = (name: SectionName) => {
    const shown = isSectionOpen(sections[name], counts[name]);
    return {
      name,
      count: counts[name],
      isOpen: shown,
      onToggle: () => setHeld({ chatId, sections: { ...sections, [name]: shown ? 'closed' : 'open' } }),
    };
  };
  const openSource = (source: SourceEntry) => {
    changeOpen(false);
    onOpenSource(source);
  };

  return (
    <Popover open={isOpen} onOpenChange={changeOpen}>
      <Tooltip delayDuration={TOOLTIP_DELAY_MS}>
        <TooltipTrigger asChild>
          <PopoverTrigger asChild>
            <Button type="button" variant="ghost" size="icon" data-testid="session-information-button" aria-label={SESSION_SOURCE_TEXTS.sessionInfo} className="size-8">
              <Info aria-hidden="true" className="size-4" />
            </Button>
          </PopoverTrigger>
        </TooltipTrigger>
        <TooltipContent>{SESSION_SOURCE_TEXTS.sessionInfo}</TooltipContent>
      </Tooltip>
      <PopoverContent align="end" data-testid="session-information-panel" aria-label={SESSION_SOURCE_TEXTS.sessionInfo} className="flex max-h-[70vh] w-80 flex-col gap-1 overflow-auto p-2">
        <SessionInfoSection label={SESSION_SOURCE_TEXTS.scheduled} {...sectionProps('scheduled')}>
          {scheduledError !== null ? (
            <FailedAlert title={SESSION_SOURCE_TEXTS.scheduledUnavailable} hint={SESSION_SOURCE_TEXTS.scheduledRetryHint} onRetry={onRetryScheduled} />
          ) : scheduled === null ? (
            <SkeletonLines count={2} />
          ) : scheduled.length === 0 ? (
            <EmptyLine>{SESSION_SOURCE_TEXTS.noTasks}</EmptyLine>
          ) : (
            scheduled.map((schedule) => {
              const nextRun = scheduleNextRunText(schedule.nextRunAt, language);
              return (
                <button
                  key={schedule.id}
                  type="button"
                  data-testid="session-scheduled-row"
                  title={`${schedule.title} · ${schedule.status} · ${nextRun}`}
                  onClick={() => {
                    changeOpen(false);
                    onOpenScheduled?.(schedule);
                  }}
                  className={ROW_CLASS}
                >
                  <CalendarClock aria-hidden="true" className="size-4 shrink-0 text-muted-foreground" />
                  <span className="flex min-w-0 flex-col">
                    <span className="truncate">{schedule.title}</span>
                    <span className="flex items-center gap-1 text-xs text-muted-foreground">
                      <span data-testid="session-scheduled-status">
                        <ScheduleStatusBadge status={schedule.status} />
                      </span>
                      <span className="truncate">· {nextRun}</span>
                    </span>
                  </span>
                </button>
              );
            })
          )}
        </SessionInfoSection>
        <hr className="border-border" />
        <SessionInfoSection label={SESSION_SOURCE_TEXTS.plans} {...sectionProps('plans')}>
          {shownPlans.length === 0 ? (
            <EmptyLine>{SESSION_SOURCE_TEXTS.noPlans}</EmptyLine>
          ) : (
            shownPlans.map((plan) => (
              <button
                key={plan.id}
                type="button"
                data-testid="session-plan-row"
                onClick={() => {
                  changeOpen(false);
                  if (onOpenPlan) onOpenPlan(plan);
                  else planDocuments?.openDocument(plan);
                }}
                className={ROW_CLASS}
              >
                <ClipboardList aria-hidden="true" className="size-4 shrink-0 text-muted-foreground" />
                <span className="flex min-w-0 flex-col">
                  <span className="truncate">{plan.title}</span>
                  <span className="text-xs text-muted-foreground">{`v${String(plan.version)} · ${plan.status.replaceAll('_', ' ')}`}</span>
                </span>
              </button>
            ))
          )}
        </SessionInfoSection>
        <hr className="border-border" />
        <SessionInfoSection label={SESSION_SOURCE_TEXTS.sources} {...sectionProps('sources')}>
          {sources === 'loading' ? (
            <SkeletonLines count={3} />
          ) : sources === 'error' ? (
            <FailedAlert title={SESSION_SOURCE_TEXTS.sourcesUnavailable} hint={SESSION_SOURCE_TEXTS.sourcesRetryHint} onRetry={reloadSources} />
          ) : sources.length === 0 ? (
            <EmptyLine>{SESSION_SOURCE_TEXTS.noResources}</EmptyLine>
          ) : (
            <>
              {sources.slice(0, SUMMARY_SOURCES).map((source) => (
                <button key={source.id} type="button" data-testid="session-source-summary-row" onClick={() => openSource(source)} className={ROW_CLASS}>
                  <SessionSourceIcon source={source} />
                  <span className="truncate">{source.name}</span>
                </button>
              ))}
              <hr className="my-1 border-border" />
              <button
                type="button"
                data-testid="session-sources-view-all"
                onClick={() => {
                  changeOpen(false);
                  onViewAll();
                }}
                className={mergeClassNames(ROW_CLASS, 'font-medium')}
              >
                {SESSION_SOURCE_TEXTS.viewAll}
              </button>
            </>
          )}
        </SessionInfoSection>
      </PopoverContent>
    </Popover>
  );
}
