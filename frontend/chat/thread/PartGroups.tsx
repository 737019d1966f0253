// The parts of an agent's message other than its reply text: reasoning groups, tool groups and
// narrative blocks, in order.
import { Brain } from 'lucide-react';
import { memo, useEffect, useRef, useState } from 'react';
import { useTexts } from '../../platform/i18n';
import type { DisplayPart, DisplayStatus } from '../messages/displayMessage';
import { AssistantMarkdown } from './AssistantMarkdown';
import { Disclosure } from './Disclosure';
import { THREAD_TEXTS } from './threadTexts';
import { groupParts, type PartGroup } from './threadView';
import { ToolGroupOnDemand } from './toolGroupOnDemand';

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
      return <ToolGroupOnDemand key={group.key} parts={group.parts} status={status} createdAt={createdAt} insideTrace={insideTrace} />;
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
