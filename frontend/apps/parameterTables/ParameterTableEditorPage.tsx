import { RoutePlaceholder } from '../../platform';

export function ParameterTableEditorPage() {
  return <RoutePlaceholder name="ParameterTableEditorPage" />;
}
