// The tab of one source: the chat's list is read, the source found by its id and shown in the
// source viewer. The layout hears the source's name for the tab and closes a tab whose source the
// chat no longer lists.
import { useEffect, useEffectEvent } from 'react';
import { Alert, AlertDescription, AlertTitle, Button, Skeleton } from '../../platform/ui';
import { useSessionSources } from '../sources/useSessionSources';
import { SESSION_SOURCE_TEXTS } from './sessionSourceTexts';
import { SessionSourceViewer } from './SessionSourceViewer';

export interface SessionSourceResolverProps {
  chatId: string;
  sourceId: string;
  /** The resolved source's name, for its tab. */
  onResolved?: (name: string) => void;
  /** The source is gone: its tab closes. */
  onUnavailable?: () => void;
}

function ResolvingSkeleton() {
  return (
    <div data-testid="session-source-resolving" role="status" aria-busy="true" aria-label={SESSION_SOURCE_TEXTS.resolving} className="flex flex-col gap-4 p-4">
      <div className="flex items-center gap-3">
        <Skeleton className="size-8 rounded-md" />
        <div className="flex flex-1 flex-col gap-2">
          <Skeleton className="h-4 w-1/3" />
          <Skeleton className="h-3 w-1/5" />
        </div>
      </div>
      <Skeleton className="h-4 w-3/4" />
      <Skeleton className="h-4 w-full" />
      <Skeleton className="h-4 w-5/6" />
      <Skeleton className="h-4 w-2/3" />
    </div>
  );
}

export function SessionSourceResolver({ chatId, sourceId, onResolved, onUnavailable }: SessionSourceResolverProps) {
  const [state, reload] = useSessionSources(chatId);
  const isListed = typeof state !== 'string';
  const source = isListed ? (state.find((entry) => entry.id === sourceId) ?? null) : null;
  const isMissing = isListed && source === null;

  const resolved = useEffectEvent((name: string) => onResolved?.(name));
  const unavailable = useEffectEvent(() => onUnavailable?.());
  useEffect(() => {
    if (source !== null) resolved(source.name);
  }, [source]);
  useEffect(() => {
    if (isMissing) unavailable();
  }, [isMissing]);

  if (state === 'loading') return <ResolvingSkeleton />;
  if (state === 'error') {
    return (
      <Alert variant="destructive" className="m-4 w-auto">
        <AlertTitle>{SESSION_SOURCE_TEXTS.sourceFailed}</AlertTitle>
        <AlertDescription className="flex flex-col items-start gap-2">
          {SESSION_SOURCE_TEXTS.sourceRetryHint}
          <Button type="button" variant="outline" size="sm" onClick={reload}>
            {SESSION_SOURCE_TEXTS.retry}
          </Button>
        </AlertDescription>
      </Alert>
    );
  }
  return <SessionSourceViewer chatId={chatId} source={source} />;
}
