// The annotations sent with a user's message. A stand-in until the annotations build their view:
// how many items the message carried.
import { fieldsOf } from '../../platform';

export interface AnnotationMessageAttachmentProps {
  group: unknown;
  preview?: unknown;
}

export function AnnotationMessageAttachment({ group }: AnnotationMessageAttachmentProps) {
  const items = fieldsOf(group).items;
  const count = Array.isArray(items) ? items.length : 0;
  if (count === 0) return null;
  return (
    <p data-slot="annotation-message-attachment" className="text-right text-xs text-muted-foreground">
      {count === 1 ? '1 annotation' : `${String(count)} annotations`}
    </p>
  );
}
