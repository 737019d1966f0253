// A group of consecutive tool calls of an agent's message: a trigger line with the group's title
// and, once opened, one line per call. It loads on demand with the tool captions it shows.
import { LoaderCircle } from 'lucide-react';
import { useState } from 'react';
import { useUiLanguage } from '../../platform/i18n';
import type { DisplayStatus, ToolCallPart } from '../messages/displayMessage';
import { Disclosure } from './Disclosure';
import { McpToolFallback } from './McpToolFallback';
import { formatElapsed, toolPartState } from './threadView';
import { toolGroupTitle } from './toolActivity';
import { ToolKindIcon } from './ToolKindIcon';
import { useNow } from './useNow';

export interface ToolGroupProps {
  parts: ToolCallPart[];
  status: DisplayStatus | undefined;
  createdAt: Date;
  /** Inside a work trace, groups start closed. */
  insideTrace: boolean;
}

export function ToolGroup({ parts, status, createdAt, insideTrace }: ToolGroupProps) {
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
