// One tool line of an agent's turn. Until the tool lines take its place it shows the result's
// label, else the tool's name.
import { CircleAlert, LoaderCircle, Wrench } from 'lucide-react';
import { memo } from 'react';
import type { ToolCallPart } from '../messages/displayMessage';
import { toolPartLabel, type ToolPartState } from './threadView';

export interface McpToolFallbackProps {
  part: ToolCallPart;
  state: ToolPartState;
}

export const McpToolFallback = memo(function McpToolFallback({ part, state }: McpToolFallbackProps) {
  const failed = state === 'failed';
  const Icon = state === 'running' ? LoaderCircle : failed ? CircleAlert : Wrench;
  return (
    <div
      data-slot="tool-line"
      data-tool-state={state}
      role={failed ? 'alert' : 'status'}
      className={failed ? 'flex items-center gap-2 text-sm text-destructive' : 'flex items-center gap-2 text-sm text-muted-foreground'}
    >
      <Icon aria-hidden="true" className={state === 'running' ? 'size-3.5 shrink-0 animate-spin motion-reduce:animate-none' : 'size-3.5 shrink-0'} />
      <span className="min-w-0 truncate">{toolPartLabel(part)}</span>
    </div>
  );
});
