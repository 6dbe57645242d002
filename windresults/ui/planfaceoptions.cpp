/*
 * Lays the plan and its four options out as a cross in a 3 by 3 grid with empty corners; the
 * caller gets a layout without a parent and must install it.
 */
#include "windresults/ui/planfaceoptions.h"

namespace windresults {

QGridLayout* PlanWithFaceOptions(platform::DrawSurface* plan, const std::array<QRadioButton*, 4>& options) {
  auto* grid = new QGridLayout;
  grid->setSpacing(2);
  grid->addWidget(options[0], 1, 0, Qt::AlignRight | Qt::AlignVCenter);
  grid->addWidget(options[1], 0, 1, Qt::AlignHCenter | Qt::AlignBottom);
  grid->addWidget(options[2], 1, 2, Qt::AlignLeft | Qt::AlignVCenter);
  grid->addWidget(options[3], 2, 1, Qt::AlignHCenter | Qt::AlignTop);
  grid->addWidget(plan, 1, 1);
  grid->setRowStretch(1, 1);
  grid->setColumnStretch(1, 1);
  // Links the pairs 1-2, 2-3 and 3-4.
  for (std::size_t i = 0; i + 1 < options.size(); ++i) QWidget::setTabOrder(options[i], options[i + 1]);
  return grid;
}

}  // namespace windresults
