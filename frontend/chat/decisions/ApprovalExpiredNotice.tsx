// The notice in place of an approval that expired or was settled elsewhere: its message, and where
// offered a way to dismiss it and a request for a new approval.
import { X } from 'lucide-react';
import { useEffect, useRef, useState } from 'react';
import { Alert, AlertDescription, Button } from '../../platform/ui';
import { useChatActivityTexts } from '../thread/chatActivityTexts';

export interface ApprovalExpiredNoticeProps {
  message: string;
  /** The view is deciding, sending or recovering. */
  isBusy: boolean;
  onRequest?: () => Promise<void>;
  onDismiss?: () => void;
}

export function ApprovalExpiredNotice({ message, isBusy, onRequest, onDismiss }: ApprovalExpiredNoticeProps) {
  const texts = useChatActivityTexts().expiredApproval;
  const [requesting, setRequesting] = useState(false);
  const running = useRef(false);
  const mounted = useRef(true);
  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
    };
  }, []);

  const request = async () => {
    if (!onRequest || running.current) return;
    running.current = true;
    setRequesting(true);
    try {
      await onRequest();
    } finally {
      running.current = false;
      if (mounted.current) setRequesting(false);
    }
  };
  const blocked = isBusy || requesting;

  return (
    <Alert data-testid="agent-authorization-expired" className="relative pr-10">
      <AlertDescription className="flex flex-col items-start gap-2">
        <span>{message}</span>
        {onRequest ? (
          <Button
            type="button"
            size="sm"
            variant="outline"
            disabled={blocked}
            title={blocked ? texts.waitForRequest : undefined}
            onClick={() => void request()}
          >
            {requesting ? texts.requesting : texts.requestNew}
          </Button>
        ) : null}
      </AlertDescription>
      {onDismiss ? (
        <Button type="button" size="icon" variant="ghost" className="absolute top-1.5 right-1.5 size-7 rounded-full" aria-label={texts.dismiss} title={texts.dismiss} onClick={onDismiss}>
          <X aria-hidden="true" />
        </Button>
      ) : null}
    </Alert>
  );
}
