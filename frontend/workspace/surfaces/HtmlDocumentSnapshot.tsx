// The snapshot renderer "html-document": an HTML document in the plan's sanitised preview. Its frame
// runs no script and gets an origin of its own, so the document never joins the page's.
import { loadPlanHtmlPreview } from '../../chat';
import { isText } from '../../platform/records';
import { onDemandModule } from '../../platform/routing';
import type { SnapshotProps } from './snapshotRenderers';

const PlanHtmlPreview = onDemandModule(() => loadPlanHtmlPreview().then((view) => ({ view }))).view((module) => module.view);

export function HtmlDocumentSnapshot({ props }: { props: SnapshotProps }) {
  return <PlanHtmlPreview html={isText(props.html) ? props.html : ''} title={isText(props.title) ? props.title : ''} isolated />;
}
