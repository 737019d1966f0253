// The parts of an agent's message other than its reply text: reasoning groups, tool groups and
// narrative blocks, in order.
import { Brain, ChevronRight, LoaderCircle } from 'lucide-react';
import { memo, useEffect, useId, useRef, useState, type ReactNode } from 'react';
import { FOCUS_RING_CLASSES, mergeClassNames, useTexts, useUiLanguage } from '../../platform';
import type { DisplayPart, DisplayStatus, ToolCallPart } from '../messages/displayMessage';
import { AssistantMarkdown } from './AssistantMarkdown';
import { McpToolFallback } from './McpToolFallback';
import { THREAD_TEXTS } from './threadTexts';
import { formatElapsed, groupParts, toolGroupTitle, toolPartState, type PartGroup } from './threadView';
import { ToolKindIcon } from './ToolKindIcon';
import { useNow } from './useNow';

const TRIGGER_CLASSES = mergeClassNames(
  'inline-flex max-w-full items-center gap-1.5 rounded-md py-0.5 text-sm text-muted-foreground hover:text-foreground',
  FOCUS_RING_CLASSES,
);

interface DisclosureProps {
  open: boolean;
  onToggle: () => void;
  trigger: ReactNode;
  children: ReactNode;
  slot: string;
}

/** A trigger line that opens its content below it; closed content is not rendered. */
export function Disclosure({ open, onToggle, trigger, children, slot }: DisclosureProps) {
  const contentId = useId();
  return (
    <div data-slot={slot} data-state={open ? 'open' : 'closed'} className="flex flex-col gap-1.5">
      <button type="button" aria-expanded={open} aria-controls={contentId} onClick={onToggle} className={TRIGGER_CLASSES}>
        {trigger}
        <ChevronRight aria-hidden="true" className={mergeClassNames('size-3.5 shrink-0 transition-transform motion-reduce:transition-none', open && 'rotate-90')} />
      </button>
      {open ? (
        <div id={contentId} className="flex flex-col gap-1.5 border-l border-border pl-3">
          {children}
        </div>
      ) : null}
    </div>
  );
}

type ReasoningPart = Extract<DisplayPart, { type: 'reasoning' }>;
type DataPart = Extract<DisplayPart, { type: 'data' }>;

const FOLLOW_SLACK_PX = 4;

function ReasoningGroup({ parts, streaming }: { parts: ReasoningPart[]; streaming: boolean }) {
  const { t } = useTexts('chat');
  const [toggled, setToggled] = useState<boolean | null>(null);
  const open = toggled ?? streaming;
  const area = useRef<HTMLDivElement>(null);
  const followsEnd = useRef(true);
  const text = parts.map((part) => part.text).join('\n\n');
  useEffect(() => {
    const element = area.current;
    if (streaming && element && followsEnd.current) element.scrollTop = element.scrollHeight;
  }, [text, streaming]);
  const onScroll = () => {
    const element = area.current;
    if (element) followsEnd.current = element.scrollTop + element.clientHeight >= element.scrollHeight - FOLLOW_SLACK_PX;
  };
  return (
    <Disclosure
      slot="reasoning-group"
      open={open}
      onToggle={() => setToggled(!open)}
      trigger={
        streaming ? (
          <>
            <Brain aria-hidden="true" className="size-3.5 shrink-0" />
            <span>{t('activity.reasoningActive')}</span>
          </>
        ) : (
          <span>{t('activity.reasoning')}</span>
        )
      }
    >
      <div ref={area} onScroll={onScroll} className="max-h-48 overflow-y-auto text-sm text-muted-foreground">
        <AssistantMarkdown text={text} streaming={streaming} />
      </div>
    </Disclosure>
  );
}

interface ToolGroupProps {
  parts: ToolCallPart[];
  status: DisplayStatus | undefined;
  createdAt: Date;
  /** Inside a work trace, groups start closed. */
  insideTrace: boolean;
}

function ToolGroup({ parts, status, createdAt, insideTrace }: ToolGroupProps) {
  const language = useUiLanguage();
  const running = parts.some((part) => toolPartState(part, status) === 'running');
  // Open at first when it runs as it appears (outside a trace).
  const [open, setOpen] = useState(running && !insideTrace);
  const now = useNow(running);
  const headline = toolGroupTitle(parts, status, language);
  const last = parts.at(-1);
  return (
    <Disclosure
      slot="tool-group"
      open={open}
      onToggle={() => setOpen(!open)}
      trigger={
        <>
          {running ? (
            <LoaderCircle aria-hidden="true" className="size-3.5 shrink-0 animate-spin motion-reduce:animate-none" />
          ) : (
            <ToolKindIcon toolName={last?.toolName ?? ''} className="size-3.5 shrink-0" />
          )}
          <span className="min-w-0 truncate">{headline}</span>
          {running ? <span className="tabular-nums">{formatElapsed(now - createdAt.getTime())}</span> : null}
        </>
      }
    >
      {parts.map((part) => (
        <McpToolFallback key={part.toolCallId} part={part} state={toolPartState(part, status)} />
      ))}
    </Disclosure>
  );
}

function NarrativePart({ part }: { part: DataPart }) {
  const streaming = part.data.status === 'running';
  return (
    <div data-slot="narrative" data-narrative={part.name} className="flex flex-col gap-1">
      {part.name === 'provider-summary' ? <span className="text-xs font-medium text-muted-foreground">{THREAD_TEXTS.providerSummary}</span> : null}
      <AssistantMarkdown text={part.data.text} streaming={streaming} />
      {part.data.status === 'interrupted' ? <span className="text-xs text-muted-foreground">{THREAD_TEXTS.interruptedUpdate}</span> : null}
    </div>
  );
}

export interface MessagePartGroupsProps {
  parts: readonly DisplayPart[];
  status: DisplayStatus | undefined;
  createdAt: Date;
  insideTrace?: boolean;
}

function renderGroup(group: PartGroup, { status, createdAt, insideTrace }: Required<Omit<MessagePartGroupsProps, 'parts'>>) {
  switch (group.kind) {
    case 'reasoning':
      return <ReasoningGroup key={group.key} parts={group.parts} streaming={status?.type === 'running' && group.last} />;
    case 'tools':
      return <ToolGroup key={group.key} parts={group.parts} status={status} createdAt={createdAt} insideTrace={insideTrace} />;
    case 'narrative':
      return <NarrativePart key={group.key} part={group.part} />;
    default: {
      const unknownGroup: never = group;
      return unknownGroup;
    }
  }
}

/** The message's reasoning, tool and narrative parts, grouped. */
export const MessagePartGroups = memo(function MessagePartGroups({ parts, status, createdAt, insideTrace = false }: MessagePartGroupsProps) {
  const groups = groupParts(parts);
  if (groups.length === 0) return null;
  return <div className="flex flex-col gap-2">{groups.map((group) => renderGroup(group, { status, createdAt, insideTrace }))}</div>;
});
