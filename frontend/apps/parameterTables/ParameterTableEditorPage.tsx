import { RoutePlaceholder } from '../../platform/routing';

export function ParameterTableEditorPage() {
  return <RoutePlaceholder name="ParameterTableEditorPage" />;
}
