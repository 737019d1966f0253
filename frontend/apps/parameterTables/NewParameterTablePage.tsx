import { RoutePlaceholder } from '../../platform/routing';

export function NewParameterTablePage() {
  return <RoutePlaceholder name="NewParameterTablePage" />;
}
