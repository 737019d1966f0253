// A sent question about the automation map: the question, and below it what it is about.
import { Badge } from '../../platform/ui';
import { MAP_SELECTION_KIND_LABELS, type MapQuestionMessage } from './mapQuestions';

export function MapAskMessageContent({ message }: { message: MapQuestionMessage }) {
  const word = MAP_SELECTION_KIND_LABELS[message.kind];
  return (
    <div data-slot="map-ask-message" className="flex flex-col items-start gap-2">
      <p className="whitespace-pre-wrap break-words">{message.question}</p>
      <Badge variant="secondary" aria-label={`Selected ${word}: ${message.label}`}>
        {word}: {message.label}
      </Badge>
    </div>
  );
}
