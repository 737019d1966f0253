// A notice of the access pages with the one action that answers it: the general failure with its
// retry, or the prompt to verify the account e-mail.
import { Alert, AlertDescription, Button } from '../../platform/ui';
import { GateError } from './GateCard';

export interface AlertWithActionProps {
  /** A failure (destructive, with the alert icon), or a plain notice. */
  failure?: boolean;
  text: string;
  action: string;
  onAction: () => void;
}

export function AlertWithAction({ failure = false, text, action, onAction }: AlertWithActionProps) {
  const content = (
    <>
      {text}
      <Button type="button" variant="outline" size="sm" onClick={onAction}>
        {action}
      </Button>
    </>
  );
  if (failure) return <GateError className="flex flex-col items-start gap-2">{content}</GateError>;
  return (
    <Alert>
      <AlertDescription className="flex flex-col items-start gap-2">{content}</AlertDescription>
    </Alert>
  );
}
