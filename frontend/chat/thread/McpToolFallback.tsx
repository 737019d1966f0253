// One tool line of an agent's turn: an icon, the call's label in the interface language, the
// failure advice of a failed call, and the response of a finished one behind its title.
import { memo, useId, useState } from 'react';
import { CircleAlert, LoaderCircle } from 'lucide-react';
import { useUiLanguage } from '../../platform/i18n';
import { FOCUS_RING_CLASSES, mergeClassNames } from '../../platform/ui';
import type { ToolCallPart } from '../messages/displayMessage';
import { useThreadSlot } from '../runtime/threadSlots';
import { useChatActivityTexts, type ChatActivityTexts } from './chatActivityTexts';
import { toolActivityLabel, toolPartActivity } from './toolActivity';
import { ToolKindIcon } from './ToolKindIcon';
import { prettyJson, readToolResponse, skillResourcesSuffix, type ToolResponse } from './toolResponse';
import type { ToolPartState } from './threadView';

export interface McpToolFallbackProps {
  part: ToolCallPart;
  state: ToolPartState;
}

const ICON_CLASSES = 'size-3.5 shrink-0';

function LineIcon({ state, toolName }: { state: ToolPartState; toolName: string }) {
  if (state === 'running') return <LoaderCircle aria-hidden="true" className={mergeClassNames(ICON_CLASSES, 'animate-spin motion-reduce:animate-none')} />;
  if (state === 'failed') return <CircleAlert aria-hidden="true" className={ICON_CLASSES} />;
  return <ToolKindIcon toolName={toolName} className={ICON_CLASSES} />;
}

function FailureAdvice({ part, texts }: { part: ToolCallPart; texts: ChatActivityTexts }) {
  const onRetryTurn = useThreadSlot('onRetryTurn');
  const summary = part.result?.summary?.trim();
  const nextAction = part.result?.nextAction;
  const reference = part.result?.supportReference?.trim();
  const retryable = nextAction === undefined || nextAction === 'retry';
  return (
    <div className="flex flex-col gap-0.5 pl-5.5 text-xs">
      <span>{texts.language === 'en' && summary ? summary : texts.activity.actionFailed}</span>
      {nextAction === 'contact-support' ? (
        <span>
          {texts.activity.contactSupport}
          {reference ? ` · ${texts.activity.reference}: ${reference}` : null}
        </span>
      ) : null}
      {nextAction === 'review-input' || (nextAction === 'retry' && !onRetryTurn) ? <span>{texts.activity.reviewAndRetry}</span> : null}
      {retryable && onRetryTurn ? (
        <button type="button" onClick={onRetryTurn} className={mergeClassNames('self-start rounded-sm underline underline-offset-2 hover:no-underline', FOCUS_RING_CLASSES)}>
          {texts.activity.retry}
        </button>
      ) : null}
    </div>
  );
}

function ResponseBody({ response, texts }: { response: ToolResponse; texts: ChatActivityTexts }) {
  const truncated = response.type !== 'skill-resources' && response.isTruncated;
  return (
    <div data-slot="tool-response" className="max-h-[18rem] overflow-auto rounded-md bg-muted/50 px-3 py-2 text-xs text-foreground">
      {response.type === 'entity-list' ? (
        response.items.length === 0 ? (
          <p>{texts.toolResponse.noItems}</p>
        ) : (
          <ul className="flex flex-col gap-1">
            {response.items.map((item, index) => (
              <li key={`${index}-${item.name}`} className="flex justify-between gap-3">
                <span className="min-w-0 break-words">{item.name}</span>
                {item.status !== undefined ? <span className="shrink-0 text-muted-foreground">{entityStatusText(response.entity, item.status, texts)}</span> : null}
              </li>
            ))}
          </ul>
        )
      ) : null}
      {response.type === 'entity-list' && response.isTruncated ? (
        <p className="mt-1 text-muted-foreground">{texts.toolResponse.showing(response.items.length, response.total)}</p>
      ) : null}
      {response.type === 'skill-resources' ? (
        <>
          <ul className="flex flex-col gap-1">
            {response.resources.map((resource, index) => (
              <li key={`${index}-${resource.path}`} className="flex justify-between gap-3">
                <span className="min-w-0 break-all font-mono">{resource.path}</span>
                <span className="shrink-0 text-muted-foreground">{texts.toolResponse.resourceStatus[resource.status]}</span>
              </li>
            ))}
          </ul>
          {response.durationMs !== undefined ? <p className="mt-1 text-muted-foreground">{`${response.durationMs} ms`}</p> : null}
        </>
      ) : null}
      {response.type === 'json' ? <pre className="font-mono whitespace-pre-wrap break-words">{prettyJson(response.value)}</pre> : null}
      {response.type === 'text' ? <p className="whitespace-pre-wrap break-words">{response.text}</p> : null}
      {truncated ? <p className="mt-1 text-muted-foreground">{texts.toolResponse.truncated}</p> : null}
    </div>
  );
}

function entityStatusText(entity: string, status: string, texts: ChatActivityTexts): string {
  if (entity === 'automation' && status === 'enabled') return texts.toolResponse.enabled;
  if (entity === 'automation' && status === 'paused') return texts.toolResponse.paused;
  return status;
}

export const McpToolFallback = memo(function McpToolFallback({ part, state }: McpToolFallbackProps) {
  const language = useUiLanguage();
  const texts = useChatActivityTexts();
  const [open, setOpen] = useState(false);
  const responseId = useId();
  const failed = state === 'failed';
  const response = state === 'completed' ? readToolResponse(part.result?.response) : null;
  const title = toolActivityLabel(toolPartActivity(part, state), language) + skillResourcesSuffix(response);
  const live = part.result?.live === true || part.toolCallId.startsWith('live-');
  const titleText = (
    <span className="min-w-0 truncate" title={title}>
      {title}
    </span>
  );
  return (
    <div
      data-slot="tool-line"
      data-tool-state={state}
      data-live={live ? '' : undefined}
      role={failed ? 'alert' : 'status'}
      className={mergeClassNames('flex min-w-0 flex-col gap-1 text-sm', failed ? 'text-destructive' : 'text-muted-foreground')}
    >
      {response ? (
        <button
          type="button"
          aria-expanded={open}
          aria-controls={responseId}
          onClick={() => setOpen(!open)}
          className={mergeClassNames('flex min-w-0 items-center gap-2 self-start rounded-md text-left hover:text-foreground', FOCUS_RING_CLASSES)}
        >
          <LineIcon state={state} toolName={part.toolName} />
          {titleText}
        </button>
      ) : (
        <div className="flex min-w-0 items-center gap-2">
          <LineIcon state={state} toolName={part.toolName} />
          {titleText}
        </div>
      )}
      {failed ? <FailureAdvice part={part} texts={texts} /> : null}
      {response && open ? (
        <div id={responseId}>
          <ResponseBody response={response} texts={texts} />
        </div>
      ) : null}
    </div>
  );
});
