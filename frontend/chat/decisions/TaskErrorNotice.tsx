// What a failed task command leaves on the page: the update failure, or a saved task whose plan
// could not be read again.
import { Alert, AlertDescription } from '../../platform/ui';
import { useChatActivityTexts } from '../thread/chatActivityTexts';

export function TaskErrorNotice({ error }: { error: 'failed' | 'saved-plan-stale' }) {
  const texts = useChatActivityTexts().planErrors;
  return (
    <Alert variant="destructive" data-testid="chat-task-error">
      <AlertDescription>{error === 'failed' ? texts.taskUpdateFailed : texts.taskSavedPlanStale}</AlertDescription>
    </Alert>
  );
}
